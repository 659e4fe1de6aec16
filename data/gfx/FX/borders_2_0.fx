// The borders on the water: one flat quad under the camera at the water's height whose
// coordinates run over the direction texture (tex0, one texel a map pixel). Where the texel
// names a side with a province border (blue) the province border texture (tex1) gives the
// colour and opacity by the distance to that side; elsewhere nothing is drawn.
float4x4 WorldMatrix;
float4x4 ViewMatrix;
float4x4 ProjectionMatrix;
float2 vTextureSize = { 2048, 1024 };

texture tex0;
texture tex1;
sampler2D DirectionSampler = sampler_state { Texture = <tex0>; MinFilter = Point; MagFilter = Point; MipFilter = None; };
sampler2D BorderSampler = sampler_state
{
  Texture = <tex1>;
  MinFilter = Linear;
  MagFilter = Linear;
  AddressU = Clamp;
  AddressV = Clamp;
};

struct BORDER_OUTPUT
{
  float4 Position : POSITION;
  float2 Texel : TEXCOORD0;
};

BORDER_OUTPUT VertexWaterBorder(float3 Position : POSITION, float2 Texel : TEXCOORD0)
{
  BORDER_OUTPUT Out;
  Out.Position = mul(mul(mul(float4(Position, 1), WorldMatrix), ViewMatrix), ProjectionMatrix);
  Out.Texel = Texel;
  return Out;
}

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

float4 PixelWaterBorder(float2 Texel : TEXCOORD0) : COLOR
{
  float2 at = Texel * vTextureSize;
  float2 cell = floor(at);
  float4 directions = tex2D(DirectionSampler, (cell + 0.5) / vTextureSize);
  float province = floor(directions.b * 255.0 / 16.0 + 0.5);
  float4 c = tex2D(BorderSampler, float2(SideDistance(province, at - cell) * 2.5, 0.5));
  return float4(c.rgb, c.a * 0.6);
}

technique ProvinceBorderShader
{
  pass p0
  {
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
    VertexProgram = compile vp40 VertexWaterBorder();
    FragmentProgram = compile fp40 PixelWaterBorder();
  }
}
