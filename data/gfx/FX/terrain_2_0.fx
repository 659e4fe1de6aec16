// The world map's land: terrain, shore strips and the surface over the pixels left off the map.
// Geometry arrives relative to its quad's centre; "AbsoluteWorldMatrix" places it on the map so
// textures stay fixed to the map while the camera moves. In the terrain look each terrain's
// texture (tex1) is tiled over the map and lit by the map light; in the other looks the
// province's map-mode colour (tex2 at the province texel) is drawn unlit, so it reads exactly,
// with its second colour (tex3) in the stripes of tex1.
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
sampler2D TerrainSampler = sampler_state { Texture = <tex1>; MinFilter = Linear; MagFilter = Linear; };
sampler2D ModeSampler = sampler_state { Texture = <tex2>; MinFilter = Point; MagFilter = Point; };
sampler2D SecondModeSampler = sampler_state { Texture = <tex3>; MinFilter = Point; MagFilter = Point; };
sampler2D StripesSampler = sampler_state { Texture = <tex1>; MinFilter = Point; MagFilter = Point; };
sampler2D ColorMapSampler = sampler_state { Texture = <tex4>; MinFilter = Linear; MagFilter = Linear; };

struct TERRAIN_OUTPUT
{
  float4 Position : POSITION;
  float2 MapCoord : TEXCOORD0;
  float2 ProvinceTexel : TEXCOORD1;
  float Diffuse : TEXCOORD2;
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
  return Out;
}

float4 PixelTerrainGraphical(float2 MapCoord : TEXCOORD0, float2 Texel : TEXCOORD1, float Diffuse : TEXCOORD2) : COLOR
{
  float3 Ground = tex2D(TerrainSampler, MapCoord).rgb;
  return float4(Ground * (0.75 + 0.25 * Diffuse), 1);
}

float4 PixelTerrainGeneral(float2 MapCoord : TEXCOORD0, float2 Texel : TEXCOORD1, float Diffuse : TEXCOORD2) : COLOR
{
  float Stripe = tex2D(StripesSampler, MapCoord * 2.0).a;
  float3 First = tex2D(ModeSampler, Texel).rgb;
  float3 Second = tex2D(SecondModeSampler, Texel).rgb;
  return float4(lerp(First, Second, step(0.5, Stripe)), 1);
}

struct BEACH_OUTPUT
{
  float4 Position : POSITION;
  float2 MapCoord : TEXCOORD0;
  float2 ProvinceTexel : TEXCOORD1;
};

BEACH_OUTPUT VertexBeach(float3 Position : POSITION, float3 Normal : NORMAL, float2 Texel : TEXCOORD0)
{
  BEACH_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  float4 Absolute = mul(float4(Position, 1), AbsoluteWorldMatrix);
  Out.MapCoord = Absolute.xz / 32.0;
  Out.ProvinceTexel = Texel;
  return Out;
}

float4 PixelBeachGraphical(float2 MapCoord : TEXCOORD0, float2 Texel : TEXCOORD1) : COLOR
{
  return float4(tex2D(ColorMapSampler, MapCoord).rgb, 1);
}

float4 PixelBeachGeneral(float2 MapCoord : TEXCOORD0, float2 Texel : TEXCOORD1) : COLOR
{
  return float4(tex2D(ModeSampler, Texel).rgb, 1);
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
