/*
 * Builds one app version entry from a JSON object; the version code is only read here, not
 * compared.
 */
#include "data/models/versions_model_impl.h"

using namespace jsonread;

VersionsModel VersionsModelImpl::fromJson(const Json& json) {
  requireObject(json, "version");
  VersionsModel m;
  m.id = integer(json, "id");
  m.appName = text(json, "app_name");
  m.versionCode = integer(json, "version_code");
  m.requiredUpdate = integer(json, "required_update");
  return m;
}
