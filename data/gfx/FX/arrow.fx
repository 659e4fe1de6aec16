// Movement arrows on the map: a textured strip whose pattern runs along the arrow with
// time, tinted and blended over the map without writing depth.
float4x4 WorldViewProjectionMatrix;
float Time = 0;
float4 ArrowColor = { 1, 1, 1, 1 };

texture ArrowTexture < string ResourceName = "arrow.dds"; >;
sampler2D ArrowSampler = sampler_state
{
  Texture = <ArrowTexture>;
  MinFilter = Linear;
  MagFilter = Linear;
  AddressU = Wrap;
  AddressV = Clamp;
};

struct ARROW_OUTPUT
{
  float4 Position : POSITION;
  float2 TexCoord : TEXCOORD0;
};

ARROW_OUTPUT VertexArrow(float3 Position : POSITION, float2 TexCoord : TEXCOORD0)
{
  ARROW_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.TexCoord = float2(TexCoord.x - Time, TexCoord.y);
  return Out;
}

float4 PixelArrow(float2 TexCoord : TEXCOORD0) : COLOR
{
  return tex2D(ArrowSampler, TexCoord) * ArrowColor;
}

technique Arrow < string Usage = "movement arrows"; >
{
  pass p0
  {
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    ZWriteEnable = false;
    CullMode = None;
    VertexProgram = compile vp40 VertexArrow();
    FragmentProgram = compile fp40 PixelArrow();
  }
}
