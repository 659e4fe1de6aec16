// Static meshes drawn through their render blocks: one directional light, a diffuse texture
// (tex0) and a normal map (tex1) whose blue channel darkens the creases. The renderer sets the
// view and projection of every frame; the blocks set the rest for each draw.
float4x4 ViewMatrix;
float4x4 ProjectionMatrix;
float4x4 WorldMatrix;
float4x4 WorldViewProjectionMatrix;
float4 LightDirection = { 0, -1, 0, 1 };
float4 LightColor = { 1, 1, 1, 1 };
float4 LightAmbient = { 0.3, 0.3, 0.3, 1 };

texture tex0;
texture tex1;
sampler2D DiffuseSampler = sampler_state
{
  Texture = <tex0>;
  MinFilter = Linear;
  MagFilter = Linear;
};
sampler2D NormalSampler = sampler_state
{
  Texture = <tex1>;
  MinFilter = Linear;
  MagFilter = Linear;
};

struct STATIC_OUTPUT
{
  float4 Position : POSITION;
  float2 TexCoord : TEXCOORD0;
  float Diffuse : TEXCOORD1;
};

STATIC_OUTPUT VertexStatic(float3 Position : POSITION, float3 Normal : NORMAL, float2 TexCoord : TEXCOORD0)
{
  STATIC_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.TexCoord = TexCoord;
  float3 N = normalize(mul(Normal, (float3x3)WorldMatrix));
  Out.Diffuse = saturate(dot(N, -LightDirection.xyz));
  return Out;
}

float4 PixelStatic(float2 TexCoord : TEXCOORD0, float Diffuse : TEXCOORD1) : COLOR
{
  float Bump = tex2D(NormalSampler, TexCoord).b;
  float4 Texel = tex2D(DiffuseSampler, TexCoord);
  return float4(Texel.rgb * (LightAmbient.rgb + LightColor.rgb * Diffuse * Bump), Texel.a);
}

technique StaticMesh
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = None;
    AlphaBlendEnable = false;
    VertexProgram = compile vp40 VertexStatic();
    FragmentProgram = compile fp40 PixelStatic();
  }
}
