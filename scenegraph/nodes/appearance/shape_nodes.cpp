/*
 * Gives the shape and appearance node types their class records, constructors and factories. A
 * shape answers bounding-box queries through its geometry node, and a font style frees its built
 * font whenever its cache is invalidated.
 */
#include "scenegraph/nodes/appearance/shape_nodes.h"

#include <new>

#include "scenegraph/core/diagnostics/diagnostics.h"

KS_NODE_CLASS_IMPL(KsShape, KsNode)
KS_NODE_CLASS_IMPL(KsAppearance, KsNode)
KS_NODE_CLASS_IMPL(KsMaterial, KsNode)
KS_NODE_CLASS_IMPL(KsImageTexture, KsNode)
KS_NODE_CLASS_IMPL(KsPixelTexture, KsNode)
KS_NODE_CLASS_IMPL(KsMovieTexture, KsNode)
KS_NODE_CLASS_IMPL(KsTextureTransform, KsNode)
KS_NODE_CLASS_IMPL(KsFontStyle, KsNode)

KsShape::KsShape() {
  // The record is ensured before registration is closed, and every constructor in this file makes
  // these two calls in this order.
  EnsureRecord();
  RegisterDone();
}

// With nothrow new, running out of memory gives null instead of an exception, so callers must
// check the result.
KsNode* KsShape::NewInstance() { return new (std::nothrow) KsShape(); }

int KsShape::GetBoundingBox(KsVec3f* min, KsVec3f* max) {
  KsNode* g = geometry.Get();
  // With no geometry there is no box: this returns 1 without a diagnostic.
  if (!g) return 1;
  if (g->GetBoundingBox(min, max) == 0) return 0;
  // Reached only when a geometry exists but gives no box; the class name in the message shows
  // which kind failed.
  KsDiagnose(
      "KsShape::GetBoundingBox()\n"
      "  Failed to calculate bounding box of\n"
      "  geometry node.\n"
      "    geometry node type = %s\n",
      g->GetClassName());
  return 1;
}

KsAppearance::KsAppearance() {
  EnsureRecord();
  RegisterDone();
}

KsNode* KsAppearance::NewInstance() { return new (std::nothrow) KsAppearance(); }

KsMaterial::KsMaterial() {
  EnsureRecord();
  RegisterDone();
}

KsNode* KsMaterial::NewInstance() { return new (std::nothrow) KsMaterial(); }

KsImageTexture::KsImageTexture() {
  EnsureRecord();
  RegisterDone();
}

KsNode* KsImageTexture::NewInstance() { return new (std::nothrow) KsImageTexture(); }

KsPixelTexture::KsPixelTexture() {
  EnsureRecord();
  RegisterDone();
}

KsMovieTexture::KsMovieTexture() {
  EnsureRecord();
  RegisterDone();
}

KsTextureTransform::KsTextureTransform() {
  EnsureRecord();
  RegisterDone();
}

KsFontStyle::KsFontStyle() {
  EnsureRecord();
  RegisterDone();
}

// No font is built until text is drawn; a change drops the built one.
int KsFontStyle::InvalidateCache() {
  FreeFont();
  return 0;
}
