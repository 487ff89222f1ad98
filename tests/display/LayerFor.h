#pragma once
// The layer its class makes for a map, as the registry does, shown.
#include <memory>

class TdgtMap;

template <class TLayer>
std::unique_ptr<TLayer> LayerFor(TdgtMap& map) {
  auto Object = TLayer::StaticClass().CreateForOwner(&map);
  auto* Layer = dynamic_cast<TLayer*>(Object.get());
  if (!Layer) return nullptr;
  Object.release();
  Layer->SetVisible(true);  // as the layer manager does when adding it
  return std::unique_ptr<TLayer>(Layer);
}
