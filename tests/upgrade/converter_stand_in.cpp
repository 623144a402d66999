// Stands in for the converter in the update's end-to-end test. With "--hold" it runs until its
// standard input closes (the converter that the upgrade waits for); without arguments it writes
// "restarted" beside itself and ends (the converter started again by the upgrade).
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--hold") == 0) {
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    char self[4096];
    const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (size <= 0)
        return 1;
    std::string folder(self, static_cast<size_t>(size));
    folder.resize(folder.rfind('/'));
    std::FILE* marker = std::fopen((folder + "/restarted").c_str(), "w");
    if (!marker)
        return 1;
    std::fputs("restarted\n", marker);
    std::fclose(marker);
    return 0;
}
