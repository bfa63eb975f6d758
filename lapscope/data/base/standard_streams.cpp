#include "lapscope/data/base/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lapscope {

void fill_missing_standard_streams()
{
    // A new descriptor takes the lowest free number, which is this one once the lower ones are
    // open. Not close-on-exec: these are the streams a started program shares.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            open("/dev/null", O_RDWR);
}

}  // namespace lapscope
