/*
 * Splits a text into words at commas and at bytes 32 and below, stopping after max_split_words
 * words.
 */
#include "lapscope/data/text/word_splitter.h"

namespace lapscope {

namespace {

bool separates_words(char c)
{
    // The unsigned cast keeps bytes 0x80 and up inside words, Windows-1252 letters included.
    return c == ',' || static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::vector<std::string> split_into_words(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    // The cap is checked before each word, so reading stops after the 100th word.
    while (words.size() < max_split_words) {
        while (i < text.size() && separates_words(text[i]))
            ++i;
        if (i == text.size())
            break;
        std::size_t start = i;
        while (i < text.size() && !separates_words(text[i]))
            ++i;
        words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

}  // namespace lapscope
