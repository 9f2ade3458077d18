/*
 * Replays a label's own text as typing. Start moves the text into message, empties the label,
 * starts TypeText and schedules the whole object to be switched off. ShowObjective reuses message,
 * so it has nothing to type until Start has run.
 */
#include "career/TextAnim.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {
// The length of the UTF-8 character that starts with byte c, so a letter is never split.
size_t CharLength(unsigned char c) {
  // Tested from the highest bound down, since each bound also admits the longer forms: 0xE2 gives
  // 3, 0xC3 gives 2.
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}
}  // namespace

void TextAnim::Start() {
  textComp = objText ? objText->gameObject()->GetComponent<gl::Text>() : nullptr;
  if (!textComp) {
    gl::Log::Warning("TextAnim: \"" + gameObject()->path() + "\" has no objText label");
    return;
  }
  message = textComp->text();
  textComp->setText("");
  StartCoroutine(TypeText());
  Invoke(&TextAnim::DisableInstrution, kShownFor);
}

void TextAnim::ShowObjective() { StartCoroutine(TypeText()); }

void TextAnim::DisableInstrution() { gameObject()->SetActive(false); }

gl::Routine TextAnim::TypeText() {
  for (size_t i = 0; i < message.size();) {
    // Text cut off inside its last character must not be overrun: length 3 with 2 bytes left gives
    // 2.
    size_t n = std::min(CharLength(static_cast<unsigned char>(message[i])), message.size() - i);
    // Checked on every pass because the label may go away during a pause.
    if (!textComp) co_return;
    textComp->setText(textComp->text() + message.substr(i, n));
    i += n;
    co_await gl::WaitForSeconds{letterPause};
  }
}

void TextAnim::Reflect(gl::Reflector& r) {
  r.Field("objText", objText);
  r.Field("letterPause", letterPause);
  r.Method("ShowObjective", &TextAnim::ShowObjective);
  r.Method("DisableInstrution", &TextAnim::DisableInstrution);
}
