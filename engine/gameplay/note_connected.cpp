/*
 * Links the views of a note chain and draws the connector between neighbours. Connect picks the
 * head, stretches the connector to the child and applies the current special-mode look. PlayNote
 * and ReleaseNote start and stop the connector's blink, which Update advances. The connector
 * leaves the view for the notes container while shown, so its original pose is kept from Awake for
 * the way back, and Reset cuts the links on both sides.
 */
#include "engine/gameplay/note_connected.h"

#include <cmath>

#include "data/session_data.h"
#include "engine/gameplay/game_engine.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite_renderer.h"

namespace Kovo::Engine::VisibleObjects {

void NoteConnected::Awake() {
  NoteBaseScript::Awake();
  if (connector) {
    _connectorSpriteRender = connector->GetComponent<Platform::SpriteRenderer>();
    _connectorPosition = connector->transform().localPosition;
    _connectorScale = connector->transform().localScale;
    _connectorAngles = connector->transform().localEulerAngles;
  }
  // Made even without a connector, because Update, PlayNote, ReleaseNote and Reset use it
  // unchecked.
  _blinkAction.emplace(_connectorSpriteRender, 0.5f, 1.0f, 0.1f);
}

void NoteConnected::Update() {
  NoteBaseScript::Update();
  // Tested after the base step, so a view that step deactivated does not go on blinking.
  if (!gameObject().ActiveInHierarchy() || !EffectsEnabled()) return;
  _blinkAction->Tick();
}

// Sets this view's side of the links; the partner's side is set by its own Connect call.
void NoteConnected::Connect(NoteConnected* noteParent, NoteConnected* noteTo) {
  if (ConnectionSetedUp) return;
  ConnectionSetedUp = true;
  _noteParent = noteParent;
  _noteTo = noteTo;
  const SessionData* session = SessionData::Instance();
  if (!noteParent) {
    if (session && noteInfo && noteInfo->stringPos >= 0 &&
        static_cast<size_t>(noteInfo->stringPos) < session->sprNotes.size())
      SetHeadSprite(session->sprNotes[static_cast<size_t>(noteInfo->stringPos)]);
  } else {
    SetHeadSprite(sprNode);
    if (imgNote) imgNote->transform().localScale = scaleNode;
  }
  // Must precede the special-mode call below, or the special sprite would be stored as the one to
  // return to.
  if (sprRendererNote) _sprNormal = sprRendererNote->sprite;

  GameEngine* engine = Engine();
  if (connector) {
    if (noteTo && engine && engine->notesContainer) {
      connector->SetActive(true);
      const Platform::Vector3 own = transform().Position();
      const Platform::Vector3 other = noteTo->transform().Position();
      // The sprite points up, hence the 90 degrees taken off below. A child 3 units straight above
      // gives 90, so no rotation and a length of 3; one directly to the right gives 0, so a
      // rotation of -90.
      const float angle = std::atan2(other.y - own.y, other.x - own.x) * 180.0f / 3.1415927f;
      if (_connectorSpriteRender)
        _connectorSpriteRender->maskInteraction =
            angle == 180.0f ? Platform::SpriteMaskInteraction::None : Platform::SpriteMaskInteraction::VisibleOutsideMask;
      Platform::Transform& t = connector->transform();
      Platform::Transform& container = engine->notesContainer->transform();
      if (t.Parent() != &container) {
        t.SetParent(&container);
        _connectorDetached = true;
      }
      const Platform::Vector3 local = transform().localPosition;
      // The offset was relative to the view, so the view's own local position is added; this holds
      // while both share a parent.
      t.localPosition = {local.x + _connectorPosition.x, local.y + _connectorPosition.y, local.z + _connectorPosition.z};
      t.localEulerAngles = {0, 0, angle - 90.0f};
      t.localScale = {lineWidth, (other - own).Length(), _connectorScale.z};
    } else {
      connector->SetActive(false);
    }
  }
  if (engine && engine->specialModeController().InSpecialMode()) OnSpecialModeActivated();
  else OnSpecialModeEnd();
}

void NoteConnected::PlayNote() {
  // Later chain notes keep their head when touched.
  MarkAsTouched(IsFirstOfChain());
  Vibrate();
  _blinkAction->Begin();
}

void NoteConnected::ReleaseNote() { _blinkAction->Stop(); }

void NoteConnected::OnSpecialModeActivated() {
  const SessionData* session = SessionData::Instance();
  if (!session) return;
  const Platform::Color special = session->colorParticleSpecialNote;
  // The first head swaps its picture and stays untinted; the others keep the node picture and take
  // the colour.
  if (IsFirstOfChain()) {
    SetHeadSprite(session->sprNoteSpecial);
    if (sprRendererNote) sprRendererNote->color = Platform::Color::White();
  } else if (sprRendererNote) {
    sprRendererNote->color = special;
  }
  // The alpha is kept because the blink drives it.
  if (_connectorSpriteRender) _connectorSpriteRender->color = special.WithAlpha(_connectorSpriteRender->color.a);
}

void NoteConnected::OnSpecialModeEnd() {
  if (IsFirstOfChain()) SetHeadSprite(_sprNormal);
  if (sprRendererNote) sprRendererNote->color = Platform::Color::White();
  if (_connectorSpriteRender)
    _connectorSpriteRender->color = Platform::Color::White().WithAlpha(_connectorSpriteRender->color.a);
}

void NoteConnected::RestoreDetachedParts() {
  if (!connector) return;
  if (_connectorDetached) {
    // Reparenting comes first, since the saved pose is relative to the view.
    connector->transform().SetParent(&transform());
    _connectorDetached = false;
  }
  connector->transform().localPosition = _connectorPosition;
  connector->transform().localScale = _connectorScale;
  connector->transform().localEulerAngles = _connectorAngles;
  connector->SetActive(false);
}

void NoteConnected::Reset() {
  NoteBaseScript::Reset();
  ConnectionSetedUp = false;
  // Partners still live forget this view, which may show another note next: a walk up or down a chain
  // never reaches a note of another chain through a freed view.
  if (_noteTo && _noteTo->_noteParent == this) _noteTo->_noteParent = nullptr;
  // A partner is cut loose only if it still points here.
  if (_noteParent && _noteParent->_noteTo == this) _noteParent->_noteTo = nullptr;
  _noteTo = nullptr;
  _noteParent = nullptr;
  _blinkAction->Stop();
}

}  // namespace Kovo::Engine::VisibleObjects
