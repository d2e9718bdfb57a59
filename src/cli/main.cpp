#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fputs("usage: yaolan-cli [--data-dir DIR] [--product-url URL] [--results-url URL] [--version-url URL]"
               " SUBCOMMAND ...\n",
               stdout);
    return 2;
}
