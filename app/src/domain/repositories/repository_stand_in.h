// A scripted repository that the providers a page makes for itself use instead of the
// backend's: for benchmarks and tests of pages that take no provider. Set it before the page
// (or anything that keeps a provider for the run) is built; reset it with nullptr.
#pragma once

#include <memory>

template <typename Repository>
std::shared_ptr<Repository>& repositoryStandIn() {
  static std::shared_ptr<Repository> standIn;
  return standIn;
}
