/*
 * Keeps the line's text, the layout's column and the screen in step, one character at a time.
 */
#include "line_editor.h"

#include "console.h"

namespace penman::console {

void LineEditor::apply(const Key& key) {
    switch (key.kind) {
    case KeyKind::Backspace:
    case KeyKind::Left:
        eraseLast();
        break;
    case KeyKind::Escape:
        while (!line_.empty())
            eraseLast();
        break;
    case KeyKind::Character:
        if (line_.size() < INPUT_LINE_CAPACITY) {
            line_.push_back(static_cast<char>(key.character));
            writer_.character(key.character, layout_.advance());
        }
        break;
    case KeyKind::Enter:
    case KeyKind::Break:
        break;
    }
}

void LineEditor::eraseLast() {
    // With nothing typed, a step back would erase what stands before the input.
    if (line_.empty())
        return;
    line_.pop_back();
    // The layout moves first, since its answer tells the writer how to erase.
    const bool acrossWrap = layout_.stepBack();
    writer_.eraseBack(acrossWrap, layout_.width());
}

} // namespace penman::console
