// The helper library that the helper variant of the test hook imports: passes the answer through.
#include <windows.h>

extern "C" __declspec(dllexport) int TestHookHelperAnswer(int answer) { return answer; }
