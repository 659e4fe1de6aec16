// The decoration models on the map: their shared texture lit by the map light.
float4x4 ViewMatrix;
float4x4 ProjectionMatrix;
float4x4 WorldMatrix;
float4x4 AbsoluteWorldMatrix;
float4x4 WorldViewProjectionMatrix;
float4 LightDirection = { 0, -1, 0, 0 };
float4 LightColor = { 0.7, 0.7, 0.7, 1 };
float4 LightAmbient = { 0.4, 0.4, 0.4, 1 };

texture tex0;
sampler2D DiffuseSampler = sampler_state { Texture = <tex0>; MinFilter = Linear; MagFilter = Linear; };

struct OBJECT_OUTPUT
{
  float4 Position : POSITION;
  float2 TexCoord : TEXCOORD0;
  float Diffuse : TEXCOORD1;
};

OBJECT_OUTPUT VertexObject(float3 Position : POSITION, float3 Normal : NORMAL, float2 TexCoord : TEXCOORD0)
{
  OBJECT_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.TexCoord = TexCoord;
  float3 N = normalize(mul(Normal, (float3x3)WorldMatrix));
  Out.Diffuse = saturate(dot(N, -LightDirection.xyz));
  return Out;
}

float4 PixelObject(float2 TexCoord : TEXCOORD0, float Diffuse : TEXCOORD1) : COLOR
{
  float4 Texel = tex2D(DiffuseSampler, TexCoord);
  return float4(Texel.rgb * saturate(LightAmbient.rgb + LightColor.rgb * Diffuse), 1);
}

technique MapObjectShader
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = None;
    VertexProgram = compile vp40 VertexObject();
    FragmentProgram = compile fp40 PixelObject();
  }
}
