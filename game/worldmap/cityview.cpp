#include "game/worldmap/cityview.h"

CCityView::CCityView(CGraphics* graphics) : m_pGraphics(graphics) {}

CCityView::~CCityView() = default;

void CCityView::LoadViews() {}
