// Interface sprites: one frame of the sprite's texture drawn in screen space. vXOffset moves
// the texture window to the frame shown; Color multiplies the texel (its alpha fades the
// sprite). The techniques stand for the button states: "over" brightens, "down" darkens,
// "disable" greys the image.
float4x4 WorldViewProjectionMatrix;
float4 Color = { 1, 1, 1, 1 };
float vXOffset = 0;

texture tex0;
sampler2D SpriteSampler = sampler_state
{
  Texture = <tex0>;
  MinFilter = Point;
  MagFilter = Point;
  AddressU = Clamp;
  AddressV = Clamp;
};

struct SPRITE_OUTPUT
{
  float4 Position : POSITION;
  float2 TexCoord : TEXCOORD0;
};

SPRITE_OUTPUT VertexSprite(float3 Position : POSITION, float2 TexCoord : TEXCOORD0)
{
  SPRITE_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.TexCoord = float2(TexCoord.x + vXOffset, TexCoord.y);
  return Out;
}

float4 PixelSprite(float2 TexCoord : TEXCOORD0, uniform float Brightness, uniform float Grey) : COLOR
{
  float4 Texel = tex2D(SpriteSampler, TexCoord) * Color;
  float Luminance = dot(Texel.rgb, float3(0.3, 0.59, 0.11));
  float3 Shade = lerp(Texel.rgb, float3(Luminance, Luminance, Luminance), Grey) * Brightness;
  return float4(Shade, Texel.a);
}

technique up
{
  pass p0
  {
    ZEnable = false;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
    VertexProgram = compile vp40 VertexSprite();
    FragmentProgram = compile fp40 PixelSprite(1.0, 0.0);
  }
}

technique over
{
  pass p0
  {
    ZEnable = false;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
    VertexProgram = compile vp40 VertexSprite();
    FragmentProgram = compile fp40 PixelSprite(1.25, 0.0);
  }
}

technique down
{
  pass p0
  {
    ZEnable = false;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
    VertexProgram = compile vp40 VertexSprite();
    FragmentProgram = compile fp40 PixelSprite(0.75, 0.0);
  }
}

technique disable
{
  pass p0
  {
    ZEnable = false;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
    VertexProgram = compile vp40 VertexSprite();
    FragmentProgram = compile fp40 PixelSprite(1.0, 1.0);
  }
}
