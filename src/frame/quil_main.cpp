// quil: the main program.
#include "platform/host/host_platform.h"

int main(int argc, char** argv) {
  quillon::platform::HostPlatform host(argc, argv);
  quillon::platform::SetCurrent(&host);
  return 0;
}
