// Shadows: the depth of shadow casters seen from the light, and the map's lookup when the
// receivers are drawn. The view-projection matrix is shared with the other effects of the pool.
##shared float4x4 ViewProjectionMatrix;
float4x4 ViewProjectionMatrix;
float4x4 WorldMatrix;
float4x4 LightViewProjectionMatrix;
float ShadowStrength = 0.5;

texture ShadowTexture;
sampler2D ShadowSampler = sampler_state
{
  Texture = <ShadowTexture>;
  MinFilter = Point;
  MagFilter = Point;
  MipFilter = None;
  AddressU = Clamp;
  AddressV = Clamp;
};

struct CASTER_OUTPUT
{
  float4 Position : POSITION;
  float Depth : TEXCOORD0;
};

CASTER_OUTPUT VertexCaster(float3 Position : POSITION)
{
  CASTER_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), mul(WorldMatrix, LightViewProjectionMatrix));
  Out.Depth = Out.Position.z / Out.Position.w;
  return Out;
}

float4 PixelCaster(float Depth : TEXCOORD0) : COLOR
{
  return float4(Depth, Depth, Depth, 1);
}

struct RECEIVER_OUTPUT
{
  float4 Position : POSITION;
  float4 LightPosition : TEXCOORD0;
};

RECEIVER_OUTPUT VertexReceiver(float3 Position : POSITION)
{
  RECEIVER_OUTPUT Out;
  float4 World = mul(float4(Position, 1), WorldMatrix);
  Out.Position = mul(World, ViewProjectionMatrix);
  Out.LightPosition = mul(World, LightViewProjectionMatrix);
  return Out;
}

float4 PixelReceiver(float4 LightPosition : TEXCOORD0) : COLOR
{
  float2 MapPosition = LightPosition.xy / LightPosition.w * 0.5 + 0.5;
  float Depth = LightPosition.z / LightPosition.w;
  float Lit = tex2D(ShadowSampler, MapPosition).r + 0.005 < Depth ? 0 : 1;
  return float4(0, 0, 0, (1 - Lit) * ShadowStrength);
}

technique ShadowMap
{
  pass Casters
  {
    ZEnable = true;
    ZWriteEnable = true;
    CullMode = CW;
    AlphaBlendEnable = false;
    VertexProgram = compile vp40 VertexCaster();
    FragmentProgram = compile fp40 PixelCaster();
  }
}

technique ShadowReceive
{
  pass Receivers
  {
    ZWriteEnable = false;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    VertexProgram = compile vp40 VertexReceiver();
    FragmentProgram = compile fp40 PixelReceiver();
  }
}
