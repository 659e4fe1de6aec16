// The town of the province panel: boxes coloured by their material, lit by the first light of
// their set and faded into the sky by the fog range the city view sets. The glowing technique
// is the same a step brighter; the sky is drawn in its own colour, unlit and clear of fog.
float4x4 WorldMatrix;
float4x4 WorldViewProjectionMatrix;
float4 CameraPosition = { 0, 0, 0, 1 };
float4 LightDirection = { 0, -1, 0, 1 };
float4 LightColor = { 1, 1, 1, 1 };
float4 LightAmbient = { 0.3, 0.3, 0.3, 1 };
float4 Diffuse = { 1, 1, 1, 1 };
float FogStart = 2500;
float FogEnd = 8000;

struct TOWN_OUTPUT
{
  float4 Position : POSITION;
  float3 Normal : TEXCOORD0;
  float3 World : TEXCOORD1;
};

TOWN_OUTPUT VertexTown(float3 Position : POSITION, float3 Normal : NORMAL)
{
  TOWN_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.Normal = mul(Normal, (float3x3)WorldMatrix);
  Out.World = mul(float4(Position, 1), WorldMatrix).xyz;
  return Out;
}

float3 Lit(float3 Normal)
{
  float3 L = LightDirection.xyz;
  float Shade = 1;
  // A point light has no direction: it lights every face alike.
  if (dot(L, L) > 0.0001)
    Shade = saturate(dot(normalize(Normal), -normalize(L)));
  return Diffuse.rgb * saturate(0.45 + LightAmbient.rgb * 0.3 + LightColor.rgb * Shade * 0.4);
}

float3 Fogged(float3 Colour, float3 World)
{
  float Distance = length(World - CameraPosition.xyz);
  float Clear = saturate((FogEnd - Distance) / max(FogEnd - FogStart, 1));
  return lerp(float3(0.867, 0.933, 1.0), Colour, Clear);
}

float4 PixelPlain(float3 Normal : TEXCOORD0, float3 World : TEXCOORD1) : COLOR
{
  return float4(Fogged(saturate(Lit(Normal)), World), Diffuse.a);
}

float4 PixelGlow(float3 Normal : TEXCOORD0, float3 World : TEXCOORD1) : COLOR
{
  return float4(Fogged(saturate(Lit(Normal) + 0.25), World), Diffuse.a);
}

float4 PixelUnlit(float3 Normal : TEXCOORD0, float3 World : TEXCOORD1) : COLOR
{
  return float4(Diffuse.rgb, 1);
}

technique NoGlow
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = None;
    AlphaBlendEnable = false;
    VertexProgram = compile vp40 VertexTown();
    FragmentProgram = compile fp40 PixelPlain();
  }
}

technique TGlowAndTexture
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = None;
    AlphaBlendEnable = false;
    VertexProgram = compile vp40 VertexTown();
    FragmentProgram = compile fp40 PixelGlow();
  }
}

technique NoLighting
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = None;
    AlphaBlendEnable = false;
    VertexProgram = compile vp40 VertexTown();
    FragmentProgram = compile fp40 PixelUnlit();
  }
}
