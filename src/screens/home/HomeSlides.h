#pragma once

#include "api/ContentServices.h"
#include "ui/tiles/ReplacingListModel.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

/// One carousel slide as drawn, with where its button leads.
struct HomeSlide {
    std::string id;
    QString headline, showName, tuneIn, description, ctaTitle;
    /// The full-size artwork for wide windows and for narrow ones; empty where there is none.
    QUrl image, compactImage;
    /// The destination type as written, for error reports.
    std::optional<std::string> destinationText;
    std::optional<CallToActionDestinationType> destination;
    bool hasDestination = false;
    std::string link;
    std::optional<std::string> showId;
    /// The URL name of the slide's show while that show may be opened: active, named and
    /// offered on the TV front end.
    std::optional<std::string> showAlias;
    /// The title of the video the button plays, once looked up.
    QString videoTitle;
    bool isTrial() const { return destination == CallToActionDestinationType::Trial; }
    bool operator==(const HomeSlide&) const = default;
};

std::vector<HomeSlide> homeSlides(const std::vector<std::string>& slideIds, const ById<SlideDTO>& slides,
                                  const ById<IOSSlideDTO>& iosSlides, const ById<ImageDTO>& images,
                                  const ById<ShowDTO>& shows = {});

/// The slides a viewer sees: no preview-pass slide for one signed in with a TV provider. A
/// preview-pass slide that stays leads with its button title and offers to sign in.
std::vector<HomeSlide> presentedSlides(std::vector<HomeSlide> slides, bool providerSignedIn,
                                       bool trialNotStarted);

/// The carousel's slides, updated by row.
class HomeSlideListModel : public ostrel::ReplacingListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        HeadlineRole = Qt::UserRole + 1,
        ShowNameRole,
        TuneInRole,
        DescriptionRole,
        CtaRole,
        ImageRole,
        CompactImageRole,
        VideoTitleRole
    };
    using ReplacingListModel::ReplacingListModel;

    void setSlides(std::vector<HomeSlide> slides);
    const std::vector<HomeSlide>& slides() const { return m_slides; }
    int count() const { return static_cast<int>(m_slides.size()); }
    /// A looked-up video title reaches only the slide it was asked for, wherever it now is.
    void setVideoTitle(const std::string& slideId, const std::string& link, const QString& title);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<HomeSlide> m_slides;
};

} // namespace ostrel
