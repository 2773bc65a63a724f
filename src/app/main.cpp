#include <cstdio>

int main() {
  std::puts("kov: not built yet");
  return 1;
}
