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

// The multi-part arrow: a ribbon whose vertex colours carry the fill step (blue byte) and an
// alpha, filled up to CurrentState (the part's progress times its step count, over 256) in
// vFirstColor and drawn beyond it in vSecondColor, over the body texture tex0.
float CurrentState = 0;
float4 vFirstColor = { 1, 1, 1, 1 };
float4 vSecondColor = { 1, 1, 1, 1 };
texture tex0;
sampler2D BodySampler = sampler_state
{
  Texture = <tex0>;
  MinFilter = Linear;
  MagFilter = Linear;
  AddressU = Clamp;
  AddressV = Clamp;
};

struct PART_OUTPUT
{
  float4 Position : POSITION;
  float2 TexCoord : TEXCOORD0;
  float2 StepAlpha : TEXCOORD1;
};

PART_OUTPUT VertexPart(float3 Position : POSITION, float4 Color : COLOR0, float2 TexCoord : TEXCOORD0)
{
  PART_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.TexCoord = TexCoord;
  Out.StepAlpha = float2(Color.b * 255.0 / 256.0, Color.a);
  return Out;
}

float4 PixelPart(float2 TexCoord : TEXCOORD0, float2 StepAlpha : TEXCOORD1) : COLOR
{
  float4 Tint = StepAlpha.x <= CurrentState ? vFirstColor : vSecondColor;
  float4 Texel = tex2D(BodySampler, TexCoord);
  return float4(Texel.rgb * Tint.rgb, Texel.a * Tint.a * StepAlpha.y);
}

technique tec0 < string Usage = "multi-part movement arrows"; >
{
  pass p0
  {
    ZEnable = true;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    ZWriteEnable = false;
    CullMode = None;
    VertexProgram = compile vp40 VertexPart();
    FragmentProgram = compile fp40 PixelPart();
  }
}
