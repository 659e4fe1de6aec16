// Animated models: one directional light with a specular highlight over the texture (specular),
// or the texture's colour mask mixing three country colours into it (specular_color: the mask's
// red, green and blue channels weigh Color1, Color2 and Color3). The model's record sets
// every parameter for each draw.
float4x4 WorldViewProjectionMatrix;
float4x4 WorldViewMatrix;
float4x4 WorldMatrix;
float4 LightDirection = { 0, -1, 0, 0 };
float4 LightColor = { 1, 1, 1, 1 };
float4 LightAmbient = { 0.3, 0.3, 0.3, 1 };
float4 CameraPosition = { 0, 0, 0, 1 };
float4 Color1 = { 1, 0, 0, 1 };
float4 Color2 = { 0, 1, 0, 1 };
float4 Color3 = { 0, 0, 1, 1 };

texture tex0;
texture tex1;
sampler2D DiffuseSampler = sampler_state
{
  Texture = <tex0>;
  MinFilter = Linear;
  MagFilter = Linear;
};
sampler2D MaskSampler = sampler_state
{
  Texture = <tex1>;
  MinFilter = Linear;
  MagFilter = Linear;
};

struct MODEL_OUTPUT
{
  float4 Position : POSITION;
  float2 TexCoord : TEXCOORD0;
  float3 Normal : TEXCOORD1;
  float3 ToEye : TEXCOORD2;
};

MODEL_OUTPUT VertexModel(float3 Position : POSITION, float3 Normal : NORMAL, float2 TexCoord : TEXCOORD0)
{
  MODEL_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.TexCoord = TexCoord;
  Out.Normal = mul(Normal, (float3x3)WorldMatrix);
  float4 World = mul(float4(Position, 1), WorldMatrix);
  Out.ToEye = CameraPosition.xyz - World.xyz;
  return Out;
}

float4 Lit(float4 Texel, float3 Normal, float3 ToEye)
{
  float3 N = normalize(Normal);
  float3 L = -LightDirection.xyz;
  float Diffuse = saturate(dot(N, L));
  float3 H = normalize(L + normalize(ToEye));
  float Specular = pow(saturate(dot(N, H)), 16) * 0.3;
  return float4(Texel.rgb * (LightAmbient.rgb + LightColor.rgb * Diffuse) + Specular, 1);
}

float4 PixelSpec(MODEL_OUTPUT In) : COLOR
{
  return Lit(tex2D(DiffuseSampler, In.TexCoord), In.Normal, In.ToEye);
}

float4 PixelSpecColor(MODEL_OUTPUT In) : COLOR
{
  float4 Texel = tex2D(DiffuseSampler, In.TexCoord);
  float3 Mask = tex2D(MaskSampler, In.TexCoord).rgb;
  float Rest = saturate(1 - Mask.r - Mask.g - Mask.b);
  float3 Mixed = Texel.rgb * Rest + Color1.rgb * Mask.r + Color2.rgb * Mask.g + Color3.rgb * Mask.b;
  return Lit(float4(Mixed, Texel.a), In.Normal, In.ToEye);
}

technique specular
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = None;
    AlphaBlendEnable = false;
    VertexProgram = compile vp40 VertexModel();
    FragmentProgram = compile fp40 PixelSpec();
  }
}

technique specular_color
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = None;
    AlphaBlendEnable = false;
    VertexProgram = compile vp40 VertexModel();
    FragmentProgram = compile fp40 PixelSpecColor();
  }
}
