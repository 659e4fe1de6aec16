// The map widget: the region's texture over the widget's screen rectangle, magnified by Zoom
// around its centre so that a small area fills the widget. Texels are taken whole (no
// filtering), so each province keeps its exact colour.
float4x4 WorldViewProjectionMatrix;
float Zoom = 1.0;

texture tex0;
sampler2D RegionSampler = sampler_state
{
  Texture = <tex0>;
  MinFilter = Point;
  MagFilter = Point;
  AddressU = Clamp;
  AddressV = Clamp;
};

struct WIDGET_OUTPUT
{
  float4 Position : POSITION;
  float2 TexCoord : TEXCOORD0;
};

WIDGET_OUTPUT VertexMapWidget(float3 Position : POSITION, float2 TexCoord : TEXCOORD0)
{
  WIDGET_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.TexCoord = TexCoord;
  return Out;
}

float4 PixelMapWidget(float2 TexCoord : TEXCOORD0) : COLOR
{
  float2 Zoomed = (TexCoord - 0.5) / max(Zoom, 0.001) + 0.5;
  return tex2D(RegionSampler, Zoomed);
}

technique MapWidget
{
  pass p0
  {
    ZEnable = false;
    AlphaBlendEnable = false;
    CullMode = None;
    VertexProgram = compile vp40 VertexMapWidget();
    FragmentProgram = compile fp40 PixelMapWidget();
  }
}
