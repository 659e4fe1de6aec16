// The banners on the map: the country's cell of the flag atlas (tex0) on a cloth that ripples
// with AnimationState (seconds of the banner's own clock). The vertex colour's blue channel is
// the ripple weight, 0 at the pole and 1 at the free end, so the pole side stays still.
// FlagCoords = (columns, rows, u, v): the atlas grid and the cell's top-left corner.
float4x4 WorldMatrix;
float4x4 ViewMatrix;
float4x4 ProjectionMatrix;
float4 FlagCoords = { 1, 1, 0, 0 };
float AnimationState = 0;

texture tex0;
sampler2D FlagSampler = sampler_state
{
  Texture = <tex0>;
  MinFilter = Point;
  MagFilter = Point;
  AddressU = Clamp;
  AddressV = Clamp;
};

struct FLAG_OUTPUT
{
  float4 Position : POSITION;
  float2 TexCoord : TEXCOORD0;
  float Shade : TEXCOORD1;
};

FLAG_OUTPUT VertexFlag(float3 Position : POSITION, float4 Color : COLOR0, float2 TexCoord : TEXCOORD0)
{
  FLAG_OUTPUT Out;
  float weight = Color.b;
  float wave = sin(AnimationState * 3.0 - TexCoord.x * 9.0);
  float3 moved = Position + float3(0, -0.25 * weight * wave, 0.6 * weight * wave);
  Out.Position = mul(mul(mul(float4(moved, 1), WorldMatrix), ViewMatrix), ProjectionMatrix);
  Out.TexCoord = float2(FlagCoords.z + TexCoord.x / FlagCoords.x, FlagCoords.w + TexCoord.y / FlagCoords.y);
  Out.Shade = 0.85 + 0.15 * wave * weight;
  return Out;
}

float4 PixelFlag(float2 TexCoord : TEXCOORD0, float Shade : TEXCOORD1) : COLOR
{
  float4 Texel = tex2D(FlagSampler, TexCoord);
  return float4(Texel.rgb * Shade, 1);
}

technique tec0
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    AlphaBlendEnable = false;
    CullMode = None;
    VertexProgram = compile vp40 VertexFlag();
    FragmentProgram = compile fp40 PixelFlag();
  }
}
