/*
 * Makes copies by passing the stored key to the template registry.
 */
#include "platform/content/template_asset.h"

#include "platform/core/templates.h"

namespace Platform {

GameObject* TemplateAsset::Instantiate(Transform* parent) const { return Templates::Instantiate(_key, parent); }

}  // namespace Platform
