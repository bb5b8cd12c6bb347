// STUB: to be implemented.
#include <cstdio>
int main() {
  std::fputs("kestra: not yet available\n", stderr);
  return 1;
}
