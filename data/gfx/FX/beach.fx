// The surf along the coasts: small strips on the water at each coast pixel, placed in their
// quad (WorldMatrix, relative to the camera). The shore texture (tex0) holds bands of foam
// that run towards the land with vTime (seconds); the alpha texture (tex1) fades the strip
// out towards the open water.
float4x4 WorldMatrix;
float4x4 ViewMatrix;
float4x4 ProjectionMatrix;
float4x4 AbsoluteWorldMatrix;
float vTime = 0;

texture tex0;
texture tex1;
sampler2D ShoreSampler = sampler_state
{
  Texture = <tex0>;
  MinFilter = Linear;
  MagFilter = Linear;
  AddressU = Wrap;
  AddressV = Wrap;
};
sampler2D ShoreAlphaSampler = sampler_state
{
  Texture = <tex1>;
  MinFilter = Linear;
  MagFilter = Linear;
  AddressU = Clamp;
  AddressV = Clamp;
};

struct BEACH_OUTPUT
{
  float4 Position : POSITION;
  float2 TexCoord : TEXCOORD0;
};

BEACH_OUTPUT VertexWaves(float3 Position : POSITION, float2 TexCoord : TEXCOORD0)
{
  BEACH_OUTPUT Out;
  Out.Position = mul(mul(mul(float4(Position, 1), WorldMatrix), ViewMatrix), ProjectionMatrix);
  Out.TexCoord = TexCoord;
  return Out;
}

float4 PixelWaves(float2 TexCoord : TEXCOORD0) : COLOR
{
  float4 foam = tex2D(ShoreSampler, float2(TexCoord.x, TexCoord.y - frac(vTime * 0.5)));
  float fade = tex2D(ShoreAlphaSampler, TexCoord).a;
  return float4(foam.rgb, foam.a * fade);
}

technique BeachShader
{
  pass p0
  {
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    ZEnable = true;
    ZWriteEnable = false;
    CullMode = None;
    VertexProgram = compile vp40 VertexWaves();
    FragmentProgram = compile fp40 PixelWaves();
  }
}
