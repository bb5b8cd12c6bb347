// STUB: to be implemented.
#include <cstdio>
int main() {
  std::fputs("kestra-render: not yet available\n", stderr);
  return 1;
}
