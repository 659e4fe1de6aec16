// Shadows. The engine's shadow pass draws the casters from the light into a map cleared white
// (RenderShadow: casters black), then draws the receivers once more over the scene
// (RenderShadowToScene), which multiplies the scene by one minus the colour they give: the
// shadow's strength where the map is black. The engine sets WorldViewMatrix per object,
// ProjectionMatrix per pass and ViewToLightProjectionMatrix from the camera's view space into
// the light's projection. ShadowMap and ShadowReceive draw with the light's depth instead.
// The view-projection matrix is shared with the other effects of the pool.
##shared float4x4 ViewProjectionMatrix;
float4x4 ViewProjectionMatrix;
float4x4 WorldMatrix;
float4x4 LightViewProjectionMatrix;
float ShadowStrength = 0.5;
float4x4 WorldViewMatrix;
float4x4 ProjectionMatrix;
float4x4 ViewToLightProjectionMatrix;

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

float4 VertexRenderShadow(float3 Position : POSITION) : POSITION
{
  return mul(mul(float4(Position, 1), WorldViewMatrix), ProjectionMatrix);
}

float4 PixelRenderShadow() : COLOR
{
  return float4(0, 0, 0, 1);
}

struct TO_SCENE_OUTPUT
{
  float4 Position : POSITION;
  float4 LightPosition : TEXCOORD0;
};

TO_SCENE_OUTPUT VertexShadowToScene(float3 Position : POSITION)
{
  TO_SCENE_OUTPUT Out;
  float4 View = mul(float4(Position, 1), WorldViewMatrix);
  Out.Position = mul(View, ProjectionMatrix);
  Out.LightPosition = mul(View, ViewToLightProjectionMatrix);
  return Out;
}

float4 PixelShadowToScene(float4 LightPosition : TEXCOORD0) : COLOR
{
  // Render targets keep their rows bottom first: v grows with the light's y.
  float2 MapPosition = LightPosition.xy / LightPosition.w * 0.5 + 0.5;
  float Shadow = (1 - tex2D(ShadowSampler, MapPosition).r) * ShadowStrength;
  return float4(Shadow, Shadow, Shadow, 1);
}

technique RenderShadow
{
  pass Casters
  {
    ZEnable = false;
    ZWriteEnable = false;
    CullMode = None;
    AlphaBlendEnable = false;
    VertexProgram = compile vp40 VertexRenderShadow();
    FragmentProgram = compile fp40 PixelRenderShadow();
  }
}

technique RenderShadowToScene
{
  pass Receivers
  {
    ZWriteEnable = false;
    ZFunc = LessEqual;
    CullMode = None;
    VertexProgram = compile vp40 VertexShadowToScene();
    FragmentProgram = compile fp40 PixelShadowToScene();
  }
}
