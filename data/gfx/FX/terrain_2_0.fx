// The world map's land: terrain, shore strips and the surface over the pixels left off the map.
// Geometry arrives relative to its quad's centre; "AbsoluteWorldMatrix" places it on the map so
// textures stay fixed to the map while the camera moves. In the terrain look each terrain's
// texture (tex1) is tiled over the map, covered by snow as deep as the province's winter (tex2,
// the winter texture, at the province texel) and lit by the map light on the slope of the
// ground (the vertex normals of the height map); in the other looks the
// province's map-mode colour (tex2 at the province texel) is drawn unlit, so it reads exactly,
// with its second colour (tex3) in the stripes of tex1.
// The border technique draws over the pixels on a border: the direction texture (tex7, one
// texel a map pixel) names the sides of the pixel where a province (blue) or a country (red)
// border runs, and the border textures (tex5 province, tex6 country) give its colour and
// opacity by the distance to that side.
// Its green channel is the shade every ground pixel takes: 64 plain, above it terra incognita
// (a dark, colourless ground hiding what lies there), below it fog of war (the ground greyed
// and dimmed). The shade is read filtered so it fades over a pixel at its edge.
float4x4 ViewMatrix;
float4x4 ProjectionMatrix;
float4x4 WorldMatrix;
float4x4 WorldViewProjectionMatrix;
float4x4 AbsoluteWorldMatrix;
float3 LightDirection = { 0.4, -1.0, 0.3 };

texture tex0;
texture tex1;
texture tex2;
texture tex3;
texture tex4;
sampler2D BaseSampler = sampler_state { Texture = <tex0>; MinFilter = Linear; MagFilter = Linear; };
sampler2D TerrainSampler = sampler_state { Texture = <tex1>; MinFilter = Linear; MagFilter = Linear; MipFilter = Point; };
sampler2D ModeSampler = sampler_state { Texture = <tex2>; MinFilter = Point; MagFilter = Point; };
sampler2D SecondModeSampler = sampler_state { Texture = <tex3>; MinFilter = Point; MagFilter = Point; };
sampler2D StripesSampler = sampler_state { Texture = <tex1>; MinFilter = Point; MagFilter = Point; };
sampler2D ColorMapSampler = sampler_state { Texture = <tex4>; MinFilter = Linear; MagFilter = Linear; };

float2 vTextureSize = { 2048, 1024 };
texture tex5;
texture tex6;
texture tex7;
sampler2D DirectionSampler = sampler_state { Texture = <tex7>; MinFilter = Point; MagFilter = Point; MipFilter = None; };
sampler2D ShadeSampler = sampler_state
{
  Texture = <tex7>;
  MinFilter = Linear;
  MagFilter = Linear;
  MipFilter = None;
  AddressU = Wrap;
  AddressV = Clamp;
};

// The ground's colour under the shade (the direction texture's green) of its map pixel. Each
// pixel program reads the shade itself: a sampler is bound only for the programs naming it.
float3 Shaded(float3 Ground, float4 Directions)
{
  float shade = Directions.g * 255.0;
  float grey = dot(Ground, float3(0.3, 0.59, 0.11));
  float3 unknown = float3(0.24, 0.22, 0.19);
  float3 fogged = lerp(Ground, float3(grey, grey, grey), 0.6) * 0.6;
  float incognita = saturate((shade - 64.0) / 128.0);
  float fog = saturate((64.0 - shade) / 64.0);
  return lerp(lerp(Ground, fogged, fog), unknown, incognita);
}
sampler2D ProvinceBorderSampler = sampler_state
{
  Texture = <tex5>;
  MinFilter = Linear;
  MagFilter = Linear;
  AddressU = Clamp;
  AddressV = Clamp;
};
sampler2D CountryBorderSampler = sampler_state
{
  Texture = <tex6>;
  MinFilter = Linear;
  MagFilter = Linear;
  AddressU = Clamp;
  AddressV = Clamp;
};

struct TERRAIN_OUTPUT
{
  float4 Position : POSITION;
  float2 MapCoord : TEXCOORD0;
  float2 ProvinceTexel : TEXCOORD1;
  float Diffuse : TEXCOORD2;
  float2 Map : TEXCOORD3;
};

TERRAIN_OUTPUT VertexTerrain(float3 Position : POSITION, float3 Normal : NORMAL, float2 Edge : TEXCOORD0,
                             float2 Texel : TEXCOORD1)
{
  TERRAIN_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  float4 Absolute = mul(float4(Position, 1), AbsoluteWorldMatrix);
  Out.MapCoord = Absolute.xz / 32.0;
  Out.ProvinceTexel = Texel;
  Out.Diffuse = saturate(dot(normalize(Normal), -normalize(LightDirection)));
  Out.Map = Absolute.xz;
  return Out;
}

float4 PixelTerrainGraphical(float2 MapCoord : TEXCOORD0, float2 Texel : TEXCOORD1, float Diffuse : TEXCOORD2,
                             float2 Map : TEXCOORD3) : COLOR
{
  float3 Ground = tex2D(TerrainSampler, MapCoord).rgb;
  // Snow keeps a little of the ground's detail so winter land is not one flat white.
  float Winter = tex2D(ModeSampler, Texel).r;
  float Detail = dot(Ground, float3(0.3, 0.59, 0.11));
  Ground = lerp(Ground, float3(0.8, 0.84, 0.92) * (0.8 + 0.4 * Detail), Winter * 0.75);
  return float4(Shaded(Ground * (0.6 + 0.4 * Diffuse), tex2D(ShadeSampler, Map / vTextureSize)), 1);
}

float4 PixelTerrainGeneral(float2 MapCoord : TEXCOORD0, float2 Texel : TEXCOORD1, float Diffuse : TEXCOORD2,
                           float2 Map : TEXCOORD3) : COLOR
{
  float Stripe = tex2D(StripesSampler, MapCoord * 2.0).a;
  float3 First = tex2D(ModeSampler, Texel).rgb;
  float3 Second = tex2D(SecondModeSampler, Texel).rgb;
  return float4(Shaded(lerp(First, Second, step(0.5, Stripe)), tex2D(ShadeSampler, Map / vTextureSize)), 1);
}

struct BEACH_OUTPUT
{
  float4 Position : POSITION;
  float2 MapCoord : TEXCOORD0;
  float2 ProvinceTexel : TEXCOORD1;
  float2 Map : TEXCOORD2;
};

BEACH_OUTPUT VertexBeach(float3 Position : POSITION, float3 Normal : NORMAL, float2 Texel : TEXCOORD0)
{
  BEACH_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  float4 Absolute = mul(float4(Position, 1), AbsoluteWorldMatrix);
  Out.MapCoord = Absolute.xz / 32.0;
  Out.ProvinceTexel = Texel;
  Out.Map = Absolute.xz;
  return Out;
}

float4 PixelBeachGraphical(float2 MapCoord : TEXCOORD0, float2 Texel : TEXCOORD1, float2 Map : TEXCOORD2) : COLOR
{
  return float4(Shaded(tex2D(ColorMapSampler, MapCoord).rgb, tex2D(ShadeSampler, Map / vTextureSize)), 1);
}

float4 PixelBeachGeneral(float2 MapCoord : TEXCOORD0, float2 Texel : TEXCOORD1, float2 Map : TEXCOORD2) : COLOR
{
  return float4(Shaded(tex2D(ModeSampler, Texel).rgb, tex2D(ShadeSampler, Map / vTextureSize)), 1);
}

// The surface off the map: one flat colour.
float4 VertexPTI(float3 Position : POSITION) : POSITION
{
  return mul(mul(mul(float4(Position, 1), WorldMatrix), ViewMatrix), ProjectionMatrix);
}

float4 PixelPTI() : COLOR
{
  return float4(0.25, 0.2, 0.15, 1);
}

struct BORDER_OUTPUT
{
  float4 Position : POSITION;
  float2 Map : TEXCOORD0;
};

BORDER_OUTPUT VertexBorder(float3 Position : POSITION, float3 Normal : NORMAL, float2 Edge : TEXCOORD0,
                           float2 Texel : TEXCOORD1)
{
  BORDER_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.Map = mul(float4(Position, 1), AbsoluteWorldMatrix).xz;
  return Out;
}

// The distance from a point of a pixel (f in 0..1) to the nearest side whose bit is set:
// 1 right, 2 left, 4 below, 8 above; 1 when no bit is set.
float SideDistance(float bits, float2 f)
{
  float d = 1;
  if (fmod(bits, 2) >= 1)
    d = min(d, 1 - f.x);
  if (fmod(floor(bits / 2), 2) >= 1)
    d = min(d, f.x);
  if (fmod(floor(bits / 4), 2) >= 1)
    d = min(d, 1 - f.y);
  if (floor(bits / 8) >= 1)
    d = min(d, f.y);
  return d;
}

float4 PixelBorder(float2 Map : TEXCOORD0) : COLOR
{
  float2 cell = floor(Map);
  float2 f = Map - cell;
  float4 directions = tex2D(DirectionSampler, (cell + 0.5) / vTextureSize);
  float province = floor(directions.b * 255.0 / 16.0 + 0.5);
  float country = floor(directions.r * 255.0 / 16.0 + 0.5);
  float4 c = tex2D(CountryBorderSampler, float2(SideDistance(country, f) * 2.0, 0.5));
  float4 p = tex2D(ProvinceBorderSampler, float2(SideDistance(province, f) * 2.5, 0.5));
  return c.a > 0.01 ? c : p;
}

technique TerrainShader_Border
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = false;
    ZFunc = LessEqual;
    CullMode = None;
    VertexProgram = compile vp40 VertexBorder();
    FragmentProgram = compile fp40 PixelBorder();
  }
}

technique TerrainShader_Graphical
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    VertexProgram = compile vp40 VertexTerrain();
    FragmentProgram = compile fp40 PixelTerrainGraphical();
  }
}

technique TerrainShader_General
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    VertexProgram = compile vp40 VertexTerrain();
    FragmentProgram = compile fp40 PixelTerrainGeneral();
  }
}

technique BeachShader_Graphical
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = None;
    VertexProgram = compile vp40 VertexBeach();
    FragmentProgram = compile fp40 PixelBeachGraphical();
  }
}

technique BeachShader_General
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = None;
    VertexProgram = compile vp40 VertexBeach();
    FragmentProgram = compile fp40 PixelBeachGeneral();
  }
}

technique PTIShader
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = None;
    VertexProgram = compile vp40 VertexPTI();
    FragmentProgram = compile fp40 PixelPTI();
  }
}

// Trees: a low cone a tree, the crown's colour at its tip and the foot's at its rim, a colour a
// season (u at or above 0.5: winter; within a half, the foot's slice below 0.25). They are drawn
// opaque before the ground, which then fails the depth test under them before it is shaded;
// they fade out by shrinking about their middle (vScale, TEXCOORD1 the corner's offset from it).
// The colour is chosen per vertex; the pixel program only passes it on. The foot lies in the
// crown's shade (darker), so that each tree stands out of the forest's cover.
float vScale = 1.0;
float4 vSummerFoot = { 0.3, 0.5, 0.2, 1 };
float4 vSummerCrown = { 0.3, 0.5, 0.2, 1 };
float4 vWinterFoot = { 0.9, 0.9, 0.95, 1 };
float4 vWinterCrown = { 0.9, 0.9, 0.95, 1 };

struct TREE_OUTPUT
{
  float4 Position : POSITION;
  float4 Colour : COLOR0;
};

TREE_OUTPUT VertexTree(float3 Position : POSITION, float2 Texel : TEXCOORD0, float2 Offset : TEXCOORD1)
{
  TREE_OUTPUT Out;
  float3 p = Position - float3(Offset.x, 0, Offset.y) * (1.0 - vScale);
  Out.Position = mul(mul(mul(float4(p, 1), WorldMatrix), ViewMatrix), ProjectionMatrix);
  float winter = step(0.5, Texel.x);
  float crown = step(0.25, Texel.x - 0.5 * winter);
  float3 summer = lerp(vSummerFoot.rgb * 0.75, vSummerCrown.rgb, crown);
  float3 white = lerp(vWinterFoot.rgb * 0.75, vWinterCrown.rgb, crown);
  Out.Colour = float4(lerp(summer, white, winter), 1);
  return Out;
}

float4 PixelTree(float4 Colour : COLOR0) : COLOR
{
  return Colour;
}

technique TreeShader
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = None;
    AlphaBlendEnable = false;
    AlphaTestEnable = false;
    VertexProgram = compile vp40 VertexTree();
    FragmentProgram = compile fp40 PixelTree();
  }
}
