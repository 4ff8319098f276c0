// What the program does when an exception escapes everything: it ends, as
// the runtime's own handler does. The runtime's handler first writes the
// exception's type, its name demangled, to the standard error stream, which
// a program without a console does not have; the demangler alone weighs more
// than most windows of this program. Defining the handler here keeps the
// runtime's out of the program (GNU's C++ runtime only: elsewhere the
// runtime's handler stays).
#include <cstdlib>
#include <exception>

#if defined(__GLIBCXX__)
namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
#endif
