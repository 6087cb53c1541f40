#include <qorm/mxf/dm/factories.hpp>

namespace qorm {

AS11CoreFrameworkFactory::AS11CoreFrameworkFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.07.01.0B.01.01.00"_ul,
                 {{Set::seriesTitle, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.01.01.01"_ul},
                  {Set::programmeTitle, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.01.01.02"_ul},
                  {Set::episodeTitleNumber, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.01.01.03"_ul},
                  {Set::shimName, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.01.01.04"_ul},
                  {Set::shimVersion, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.01.01.0A"_ul},
                  {Set::audioTrackLayout, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.01.01.05"_ul},
                  {Set::primaryAudioLanguage, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.01.01.06"_ul},
                  {Set::closedCaptionsPresent, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.01.01.07"_ul},
                  {Set::closedCaptionsType, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.01.01.08"_ul},
                  {Set::closedCaptionsLanguage, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.01.01.09"_ul}}) {}

AS11UKDPPFrameworkFactory::AS11UKDPPFrameworkFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.0C.01.01.01.01.00.00"_ul,
                 {{Set::productionNumber, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.01.00"_ul},
                  {Set::synopsis, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.02.00"_ul},
                  {Set::originator, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.03.00"_ul},
                  {Set::copyrightYear, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.04.00"_ul},
                  {Set::otherIdentifier, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.05.00"_ul},
                  {Set::otherIdentifierType, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.06.00"_ul},
                  {Set::genre, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.07.00"_ul},
                  {Set::distributor, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.08.00"_ul},
                  {Set::pictureRatio, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.09.00"_ul},
                  {Set::is3D, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.0A.00"_ul},
                  {Set::typeOf3D, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.0B.00"_ul},
                  {Set::productPlacement, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.0C.00"_ul},
                  {Set::psePass, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.0D.00"_ul},
                  {Set::pseManufacturer, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.0E.00"_ul},
                  {Set::pseVersion, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.0F.00"_ul},
                  {Set::videoComments, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.10.00"_ul},
                  {Set::secondaryAudioLanguage, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.11.00"_ul},
                  {Set::tertiaryAudioLanguage, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.12.00"_ul},
                  {Set::audioLoudnessStandard, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.13.00"_ul},
                  {Set::audioComments, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.14.00"_ul},
                  {Set::lineUpStart, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.15.00"_ul},
                  {Set::identClockStart, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.16.00"_ul},
                  {Set::totalNumberOfParts, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.17.00"_ul},
                  {Set::totalProgrammeDuration, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.18.00"_ul},
                  {Set::audioDescriptionPresent, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.19.00"_ul},
                  {Set::audioDescriptionType, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.1A.00"_ul},
                  {Set::openCaptionsPresent, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.1B.00"_ul},
                  {Set::openCaptionsType, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.1C.00"_ul},
                  {Set::openCaptionsLanguage, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.1D.00"_ul},
                  {Set::signingPresent, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.1E.00"_ul},
                  {Set::signLanguage, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.1F.00"_ul},
                  {Set::completionDate, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.20.00"_ul},
                  {Set::textlessElementsExist, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.21.00"_ul},
                  {Set::programmeHasText, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.22.00"_ul},
                  {Set::programmeTextLanguage, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.23.00"_ul},
                  {Set::contactEmail, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.24.00"_ul},
                  {Set::contactTelephoneNumber, 0, "06.0E.2B.34.01.01.01.01.0D.0C.01.01.01.01.25.00"_ul}}) {}

DMSegmentationFrameworkFactory::DMSegmentationFrameworkFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.07.01.01.01.01.00"_ul) {}

AS11SegmentationFrameworkFactory::AS11SegmentationFrameworkFactory()
    : SetFactory("06.0E.2B.34.02.53.01.01.0D.01.07.01.0B.02.01.00"_ul,
                 {{Set::partNumber, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.02.01.01"_ul},
                  {Set::partTotal, 0, "06.0E.2B.34.01.01.01.01.0D.01.07.01.0B.02.01.02"_ul}}) {}

MXFAMWAMetadataModelFactory::MXFAMWAMetadataModelFactory()
    : MXFMetadataFactoryRegistry(makeFactories<AS11CoreFrameworkFactory, AS11UKDPPFrameworkFactory,
                                               DMSegmentationFrameworkFactory, AS11SegmentationFrameworkFactory>()) {}

}  // namespace qorm
