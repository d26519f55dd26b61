/* Loads version.dll by name as a program's imports are loaded, without
   limiting where Windows looks for it: the planted marker DLL must be the
   one loaded here, which shows that the test's placement and overrides
   would catch a program that takes it. */
#include <windows.h>

int main(void)
{
    return LoadLibraryA("version.dll") ? 0 : 1;
}
