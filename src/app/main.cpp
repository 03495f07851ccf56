/*
 * Turns the command line into options and exits early when there is nothing to run: 2 for bad
 * arguments, 0 after help or version text. Otherwise Host's Run gives the exit code, and an
 * exception gives 1.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/host/Host.h"
#include "app/host/Options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  qm::app::OptionsResult parsed = qm::app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "quillmarsh: " << parsed.error << "\n" << qm::app::UsageText();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << qm::app::UsageText();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << "quillmarsh " << QM_VERSION << "\n";
    return 0;
  }
  try {
    qm::app::Host host(std::move(parsed.options));
    return host.Run();
  } catch (const std::exception& e) {
    std::cerr << "quillmarsh: " << e.what() << "\n";
    return 1;
  }
}
