// Translation dictionaries (telem.dic): any content must read without crash, hang or overrun.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/input_file.h"
#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/data/text/dictionary_reader.h"
#include "lapscope/data/text/translator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The simulator's folder: Options/telem.dic beside the program folder "lapscope".
    static const lapscope::ScratchFolder simulator;
    const auto dictionary = write_input_file(simulator.file("Options/telem.dic"), data, size);

    lapscope::Translator translator(simulator.path() / "lapscope");
    translator.translate("LOCALE");
    translator.translate("yaw");
    // A key from the input itself, so lines that match are exercised too.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto key = input.substr(0, input.find('=')).substr(0, 32);
    translator.translate(key);
    lapscope::find_dictionary_entry(dictionary, key);
    return 0;
}
