// The secret store's key file over an odd config folder: the key file (and its folder) as a
// file with any bytes, a folder or a link, and any sealed text. Opening must end in a secret or
// nothing; a secret sealed afterwards must open again to itself.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_folder.h"
#include "lapscope/data/base/scratch_folder.h"
#include "lapscope/platform/secret_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const lapscope::ScratchFolder scratch;
    static const std::filesystem::path config_folder = scratch.path() / "config";
    static const std::vector<std::string> names{"lapscope", "lapscope/secret.key"};
    FuzzedDataProvider input(data, size);
    const std::string sealed_text = input.ConsumeRandomLengthString(256);
    build_fuzzed_folder(input, config_folder, names);

    const lapscope::SecretBox box(config_folder / "lapscope" / "secret.key");
    box.open(sealed_text);
    const std::string secret = "ftp password";
    if (const std::optional<std::string> sealed = box.seal(secret))
        check(box.open(*sealed) == secret);
    return 0;
}
