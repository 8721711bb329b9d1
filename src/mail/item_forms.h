// The composition forms in which the user fills in an outgoing item: the letter, board reply,
// new topic, forward, library search and upload forms. A form answering a message shows it in a
// quote window above; the body is edited in an editor window. Each form returns true when the
// user saved the item and false when the user abandoned it; storing it is the caller's work.
#pragma once

#include <cstdint>

#include "editor/editor_text.h"
#include "mail/outgoing_item.h"

namespace quillon::mail {

// Chooses the form from the item's kind.
bool ItemForm(OutgoingItem& item, editor::EditorText& text);

bool MailForm(OutgoingItem& item, editor::EditorText& text);
bool ReplyForm(OutgoingItem& item, editor::EditorText& text);
bool TopicForm(OutgoingItem& item, editor::EditorText& text);
bool ForwardForm(OutgoingItem& item);
bool SearchForm(OutgoingItem& item);
bool UploadForm(OutgoingItem& item, editor::EditorText& text);

// The most lines the senders take from a new topic's header and an upload's long description.
inline constexpr size_t kTopicHeaderLines = 3;
inline constexpr size_t kLongDescriptionLines = 10;

}  // namespace quillon::mail
