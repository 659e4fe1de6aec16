// Interface buttons: the button's texture drawn in screen space, brightened while the
// mouse is over it. The brightness is an argument of the fragment program, so each
// technique compiles its own copy.
float4x4 WorldViewProjectionMatrix;
float4 HighlightColor = { 1, 1, 1, 1 };

texture ButtonTexture;
sampler2D ButtonSampler = sampler_state
{
  Texture = <ButtonTexture>;
  MinFilter = Linear;
  MagFilter = Linear;
  AddressU = Clamp;
  AddressV = Clamp;
};

struct BUTTON_OUTPUT
{
  float4 Position : POSITION;
  float2 TexCoord : TEXCOORD0;
  float4 Color : COLOR0;
};

BUTTON_OUTPUT VertexButton(float3 Position : POSITION, float2 TexCoord : TEXCOORD0, float4 Color : COLOR0)
{
  BUTTON_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.TexCoord = TexCoord;
  Out.Color = Color;
  return Out;
}

float4 PixelButton(float2 TexCoord : TEXCOORD0, float4 Color : COLOR0, uniform float Brightness) : COLOR
{
  float4 Texel = tex2D(ButtonSampler, TexCoord) * Color;
  return float4(Texel.rgb * Brightness * HighlightColor.rgb, Texel.a);
}

technique Normal
{
  pass p0
  {
    ZEnable = false;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
    VertexProgram = compile vp40 VertexButton();
    FragmentProgram = compile fp40 PixelButton(1.0);
  }
}

technique Highlighted
{
  pass p0
  {
    ZEnable = false;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
    VertexProgram = compile vp40 VertexButton();
    FragmentProgram = compile fp40 PixelButton(1.5);
  }
}
