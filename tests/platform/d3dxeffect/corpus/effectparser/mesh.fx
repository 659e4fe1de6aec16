// Static meshes: one directional light with a diffuse texture and its normal map. The
// view-projection matrix is shared with the other effects of the pool.
##shared float4x4 ViewProjectionMatrix;
float4x4 ViewProjectionMatrix;
float4x4 WorldMatrix;
float3 LightDirection = { 0, -1, 0 };
float4 LightDiffuse = { 1, 1, 1, 1 };
float4 LightAmbient = { 0.3, 0.3, 0.3, 1 };

texture tex0;
texture tex1;
sampler2D DiffuseSampler = sampler_state
{
  Texture = <tex0>;
  MinFilter = Linear;
  MagFilter = Linear;
  MipFilter = Linear;
};
sampler2D NormalSampler = sampler_state
{
  Texture = <tex1>;
  MinFilter = Linear;
  MagFilter = Linear;
};

struct MESH_OUTPUT
{
  float4 Position : POSITION;
  float2 TexCoord : TEXCOORD0;
  float3 LightTangent : TEXCOORD1;
};

MESH_OUTPUT VertexMesh(float3 Position : POSITION, float3 Normal : NORMAL, float2 TexCoord : TEXCOORD0,
                       float3 Tangent : TANGENT)
{
  MESH_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), mul(WorldMatrix, ViewProjectionMatrix));
  Out.TexCoord = TexCoord;
  float3 N = normalize(mul(Normal, (float3x3)WorldMatrix));
  float3 T = normalize(mul(Tangent, (float3x3)WorldMatrix));
  float3 B = cross(N, T);
  float3 L = -LightDirection;
  Out.LightTangent = float3(dot(L, T), dot(L, B), dot(L, N));
  return Out;
}

float4 PixelMesh(float2 TexCoord : TEXCOORD0, float3 LightTangent : TEXCOORD1) : COLOR
{
  float3 Normal = tex2D(NormalSampler, TexCoord).xyz * 2 - 1;
  float Diffuse = saturate(dot(normalize(Normal), normalize(LightTangent)));
  float4 Texel = tex2D(DiffuseSampler, TexCoord);
  return float4(Texel.rgb * (LightAmbient.rgb + LightDiffuse.rgb * Diffuse), Texel.a);
}

technique Mesh
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = CCW;
    AlphaBlendEnable = false;
    VertexProgram = compile vp40 VertexMesh();
    FragmentProgram = compile fp40 PixelMesh();
  }
}
