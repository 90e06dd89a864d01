#pragma once
// A message as plain text for the clipboard (dictionary and reading tools watch it): UTF-8, the tags
// gone, ruby as its base text, links as their words, wait points dropped and "/n" as a line break.
#include <string>
#include <string_view>

// The text of a message (Shift-JIS, with its tags) as plain UTF-8.
std::string PlainMessageText(std::string_view textSjis);
// Speaker and text as one piece: "【name】text", or the text alone when there is no name.
std::string PlainMessage(std::string_view nameSjis, std::string_view textSjis);
