// STUB: writes an empty font; to be implemented.
#include <cstdio>
int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::FILE* f = std::fopen(argv[2], "w");
  if (!f) return 1;
  std::fputs("#include <cstdint>\nnamespace kestra { extern const uint8_t kFont8x8[256][8]; const uint8_t kFont8x8[256][8] = {}; }\n", f);
  return std::fclose(f) == 0 ? 0 : 1;
}
