// The rivers: ribbons over the terrain in map coordinates, moved under the camera by
// WorldMatrix. Texture coordinates 0 run across the ribbon (u, 1 left to 0 right), texture
// coordinates 1 along it (v, a seventh a vertex pair). The body texture (tex0) gives the
// river's colour and its opacity across the ribbon; the movement texture (tex1) drifts along
// it with vTime. The border direction texture (tex2, one texel a map pixel) gives the shade of
// the land under the river: none of it shows on undiscovered land, and under fog it is greyed
// and dimmed as the ground is.
float4x4 WorldMatrix;
float4x4 ViewMatrix;
float4x4 ProjectionMatrix;
float4x4 AbsoluteWorldMatrix;
float vTime = 0;
float2 vTextureSize = { 2048, 1024 };

texture tex0;
texture tex1;
sampler2D BodySampler = sampler_state
{
  Texture = <tex0>;
  MinFilter = Linear;
  MagFilter = Linear;
  AddressU = Clamp;
  AddressV = Wrap;
};
sampler2D MovementSampler = sampler_state
{
  Texture = <tex1>;
  MinFilter = Linear;
  MagFilter = Linear;
  AddressU = Wrap;
  AddressV = Wrap;
};

texture tex2;
sampler2D ShadeSampler = sampler_state
{
  Texture = <tex2>;
  MinFilter = Linear;
  MagFilter = Linear;
  MipFilter = None;
  AddressU = Wrap;
  AddressV = Clamp;
};

struct RIVER_OUTPUT
{
  float4 Position : POSITION;
  float2 Across : TEXCOORD0;
  float2 Along : TEXCOORD1;
  float2 Map : TEXCOORD2;
};

RIVER_OUTPUT VertexRiver(float3 Position : POSITION, float2 Across : TEXCOORD0, float2 Along : TEXCOORD1)
{
  RIVER_OUTPUT Out;
  Out.Position = mul(mul(mul(float4(Position, 1), WorldMatrix), ViewMatrix), ProjectionMatrix);
  Out.Across = Across;
  Out.Along = Along;
  Out.Map = Position.xz;
  return Out;
}

float4 PixelRiver(float2 Across : TEXCOORD0, float2 Along : TEXCOORD1, float2 Map : TEXCOORD2) : COLOR
{
  float4 body = tex2D(BodySampler, float2(Along.x, Along.y));
  float movement = tex2D(MovementSampler, float2(Along.x, Along.y * 0.25 - vTime * 0.05)).r;
  float shade = tex2D(ShadeSampler, Map / vTextureSize).g * 255.0;
  float3 colour = body.rgb * (0.9 + 0.1 * movement);
  float grey = dot(colour, float3(0.3, 0.59, 0.11));
  float fog = saturate((64.0 - shade) / 64.0);
  float incognita = saturate((shade - 64.0) / 128.0);
  colour = lerp(colour, lerp(colour, float3(grey, grey, grey), 0.6) * 0.6, fog);
  return float4(colour, body.a * (1.0 - incognita));
}

technique RiverShader
{
  pass p0
  {
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    ZEnable = true;
    ZWriteEnable = false;
    CullMode = None;
    VertexProgram = compile vp40 VertexRiver();
    FragmentProgram = compile fp40 PixelRiver();
  }
}
