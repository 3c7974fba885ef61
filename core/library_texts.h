#pragma once
// The library's own messages in the other languages of the user interface, for the translation
// dispatcher of the data module: what a host shows of the library (its dialogs, the errors of
// its jobs) reaches the user in the session's language.

namespace zv {

class TsiLangDispatcher;

// Adds the library's texts (Portuguese, Spanish, English; "{}" stands for any text).
void addLibraryTexts(TsiLangDispatcher& dispatcher);

}  // namespace zv
