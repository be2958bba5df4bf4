/*
 * Builds the application's shared services and registers one factory for each state holder with a
 * HolderRegistry. standard() makes one instance of each service. declareAppHolders copies the
 * shared pointers into each factory lambda, so every holder built from them uses the same service
 * object and keeps it alive after the AppServices value is gone. Holders that need no service use
 * their default constructor. Only the services are created here: the registry runs a factory at
 * the holder's first lookup.
 */
#include "logic/AppHolders.h"

#include "logic/HolderRegistry.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/DeviceAuthBloc.h"
#include "logic/blocs/FamilyMemberEntryBloc.h"
#include "logic/blocs/FamilyMembersBloc.h"
#include "logic/blocs/LiveCatyBloc.h"
#include "logic/blocs/MovieCatyBloc.h"
#include "logic/blocs/SeriesCatyBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/ProfileCubit.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/SettingsCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "repository/api/DeviceApi.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/FavoriteLocale.h"
#include "repository/locale/WatchingLocale.h"

AppServices AppServices::standard()
{
    // Copies of this AppServices value share these four objects rather than making new ones.
    AppServices s;
    s.iptvApi = std::make_shared<IpTvApi>();
    s.deviceApi = std::make_shared<DeviceApi>();
    s.watchingLocale = std::make_shared<WatchingLocale>();
    s.favoriteLocale = std::make_shared<FavoriteLocale>();
    return s;
}

void declareAppHolders(HolderRegistry &r, const AppServices &s)
{
    // Declaring only stores the factory; holders are created in the order they are first looked
    // up, not in this order.
    r.declare<AuthBloc>([] { return std::make_unique<AuthBloc>(); });
    // The lambda captures the shared pointer by value, not `s` by reference, so the factory never
    // depends on the AppServices argument outliving this call.
    r.declare<DeviceAuthBloc>([api = s.deviceApi] { return std::make_unique<DeviceAuthBloc>(api); });
    r.declare<FamilyMembersBloc>([api = s.deviceApi] { return std::make_unique<FamilyMembersBloc>(api); });
    r.declare<FamilyMemberEntryBloc>([api = s.deviceApi] { return std::make_unique<FamilyMemberEntryBloc>(api); });
    r.declare<SelectedChildCubit>([] { return std::make_unique<SelectedChildCubit>(); });
    r.declare<LiveCatyBloc>([api = s.iptvApi] { return std::make_unique<LiveCatyBloc>(api); });
    r.declare<ChannelsBloc>([api = s.iptvApi] { return std::make_unique<ChannelsBloc>(api); });
    r.declare<MovieCatyBloc>([api = s.iptvApi] { return std::make_unique<MovieCatyBloc>(api); });
    r.declare<SeriesCatyBloc>([api = s.iptvApi] { return std::make_unique<SeriesCatyBloc>(api); });
    r.declare<SettingsCubit>([] { return std::make_unique<SettingsCubit>(); });
    r.declare<ProfileCubit>([] { return std::make_unique<ProfileCubit>(); });
    r.declare<WatchingCubit>([l = s.watchingLocale] { return std::make_unique<WatchingCubit>(l); });
    r.declare<FavoritesCubit>([l = s.favoriteLocale] { return std::make_unique<FavoritesCubit>(l); });
}
