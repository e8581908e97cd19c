// Qt's default position source. Qt has no permission interface here: the system says nothing
// of access until a source reports its access error.
#include "common/location_source.h"

namespace location::platform {

QGeoPositionInfoSource* createSystemSource(QObject* parent) {
  return QGeoPositionInfoSource::createDefaultSource(parent);
}

SourceState systemState() { return stateOf(createSystemSource(nullptr)); }

SourceState requestSystemAccess() { return systemState(); }

}  // namespace location::platform
