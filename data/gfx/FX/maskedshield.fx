// The interface shields: the country's cell of the flag atlas (tex0 at the first texture
// coordinate mapped by FlagCoords = (columns, rows, u, v)) cut out by the mask's alpha (tex1 at
// the second coordinate). The techniques stand for the button states: "over" brightens,
// "down" darkens, "disable" greys the flag.
float4x4 WorldViewProjectionMatrix;
float4 FlagCoords = { 1, 1, 0, 0 };

texture tex0;
texture tex1;
sampler2D FlagSampler = sampler_state
{
  Texture = <tex0>;
  MinFilter = Point;
  MagFilter = Point;
  AddressU = Clamp;
  AddressV = Clamp;
};
sampler2D MaskSampler = sampler_state
{
  Texture = <tex1>;
  MinFilter = Point;
  MagFilter = Point;
  AddressU = Clamp;
  AddressV = Clamp;
};

struct SHIELD_OUTPUT
{
  float4 Position : POSITION;
  float2 Flag : TEXCOORD0;
  float2 Mask : TEXCOORD1;
};

SHIELD_OUTPUT VertexShield(float3 Position : POSITION, float2 Flag : TEXCOORD0, float2 Mask : TEXCOORD1)
{
  SHIELD_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.Flag = float2(FlagCoords.z + Flag.x / FlagCoords.x, FlagCoords.w + Flag.y / FlagCoords.y);
  Out.Mask = Mask;
  return Out;
}

float4 PixelShield(float2 Flag : TEXCOORD0, float2 Mask : TEXCOORD1, uniform float Brightness,
                   uniform float Grey) : COLOR
{
  float3 Texel = tex2D(FlagSampler, Flag).rgb;
  float Luminance = dot(Texel, float3(0.3, 0.59, 0.11));
  float3 Shade = lerp(Texel, float3(Luminance, Luminance, Luminance), Grey) * Brightness;
  return float4(Shade, tex2D(MaskSampler, Mask).a);
}

technique tec0
{
  pass p0
  {
    ZEnable = false;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
    VertexProgram = compile vp40 VertexShield();
    FragmentProgram = compile fp40 PixelShield(1.0, 0.0);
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
    VertexProgram = compile vp40 VertexShield();
    FragmentProgram = compile fp40 PixelShield(1.25, 0.0);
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
    VertexProgram = compile vp40 VertexShield();
    FragmentProgram = compile fp40 PixelShield(0.75, 0.0);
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
    VertexProgram = compile vp40 VertexShield();
    FragmentProgram = compile fp40 PixelShield(1.0, 1.0);
  }
}
