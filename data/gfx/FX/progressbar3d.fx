// Progress bars in the scene: the quad's fill coordinate u runs from 0 to 1 along the bar;
// the part below CurrentState (the value as a fraction) shows vFirstColor, the rest
// vSecondColor. The black frame behind the bar is drawn second and kept behind it by depth.
float4x4 WorldViewProjectionMatrix;
float CurrentState = 0;
float4 vFirstColor = { 1, 1, 1, 1 };
float4 vSecondColor = { 1, 1, 1, 1 };

struct BAR_OUTPUT
{
  float4 Position : POSITION;
  float2 Fill : TEXCOORD0;
};

BAR_OUTPUT VertexBar(float3 Position : POSITION, float2 Fill : TEXCOORD0)
{
  BAR_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.Fill = Fill;
  return Out;
}

float4 PixelBar(float2 Fill : TEXCOORD0) : COLOR
{
  return Fill.x < CurrentState ? vFirstColor : vSecondColor;
}

technique tec0
{
  pass p0
  {
    ZEnable = true;
    ZFunc = LessEqual;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
    VertexProgram = compile vp40 VertexBar();
    FragmentProgram = compile fp40 PixelBar();
  }
}
