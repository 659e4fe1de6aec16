// The rivers: ribbons over the terrain in map coordinates, moved under the camera by
// WorldMatrix. Texture coordinates 0 run across the ribbon (u, 1 left to 0 right), texture
// coordinates 1 along it (v, a seventh a vertex pair). The body texture (tex0) gives the
// river's colour and its opacity across the ribbon; the movement texture (tex1) drifts along
// it with vTime.
float4x4 WorldMatrix;
float4x4 ViewMatrix;
float4x4 ProjectionMatrix;
float4x4 AbsoluteWorldMatrix;
float vTime = 0;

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

struct RIVER_OUTPUT
{
  float4 Position : POSITION;
  float2 Across : TEXCOORD0;
  float2 Along : TEXCOORD1;
};

RIVER_OUTPUT VertexRiver(float3 Position : POSITION, float2 Across : TEXCOORD0, float2 Along : TEXCOORD1)
{
  RIVER_OUTPUT Out;
  Out.Position = mul(mul(mul(float4(Position, 1), WorldMatrix), ViewMatrix), ProjectionMatrix);
  Out.Across = Across;
  Out.Along = Along;
  return Out;
}

float4 PixelRiver(float2 Across : TEXCOORD0, float2 Along : TEXCOORD1) : COLOR
{
  float4 body = tex2D(BodySampler, float2(Along.x, Along.y));
  float movement = tex2D(MovementSampler, float2(Along.x, Along.y * 0.25 - vTime * 0.05)).r;
  return float4(body.rgb * (0.9 + 0.1 * movement), body.a);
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
