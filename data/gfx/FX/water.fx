// The world map's water: one rectangle a quad at the water level, its colour from the water
// colour map (tex3, over the whole map by "Map": deep far out, lighter over the shallows along
// the coasts) moved by a slow noise, its transparency growing with the camera's height ("vAlpha").
// The terrain hides it by depth wherever land stands above the water level.
float4x4 WorldViewProjectionMatrix;
float3 LightDirection = { 0.4, -1.0, 0.3 };
float3 CameraPosition = { 0, 1, 0 };
float Time = 0;
float vAlpha = 0.7;

texture tex0;
texture tex3;
sampler2D NoiseSampler = sampler_state { Texture = <tex0>; MinFilter = Linear; MagFilter = Linear; };
sampler2D WaterColorSampler = sampler_state { Texture = <tex3>; MinFilter = Linear; MagFilter = Linear; AddressU = Wrap; AddressV = Clamp; };

struct WATER_OUTPUT
{
  float4 Position : POSITION;
  float2 Tile : TEXCOORD0;
  float2 Map : TEXCOORD1;
};

WATER_OUTPUT VertexWater(float3 Position : POSITION, float2 Tile : TEXCOORD0, float2 Map : TEXCOORD1)
{
  WATER_OUTPUT Out;
  Out.Position = mul(float4(Position, 1), WorldViewProjectionMatrix);
  Out.Tile = Tile;
  Out.Map = Map;
  return Out;
}

float4 PixelWater20(float2 Tile : TEXCOORD0, float2 Map : TEXCOORD1) : COLOR
{
  float Noise = tex2D(NoiseSampler, Tile + float2(Time * 0.01, 0)).r;
  float3 Water = tex2D(WaterColorSampler, Map).rgb * (0.9 + 0.1 * Noise);
  return float4(Water, vAlpha);
}

float4 PixelWater11(float2 Tile : TEXCOORD0, float2 Map : TEXCOORD1) : COLOR
{
  return float4(tex2D(WaterColorSampler, Map).rgb, vAlpha);
}

technique WaterShader_2_0
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = false;
    CullMode = None;
    VertexProgram = compile vp40 VertexWater();
    FragmentProgram = compile fp40 PixelWater20();
  }
}

technique WaterShader_1_1
{
  pass p0
  {
    ZEnable = true;
    ZWriteEnable = false;
    CullMode = None;
    VertexProgram = compile vp40 VertexWater();
    FragmentProgram = compile fp40 PixelWater11();
  }
}
