// The landing page's stand-in photos (the hero photo is HERO_IMAGE_URL).
import campus from '../../accounts/images/onboarding-campus.jpg'
import aboutTeam from './about-team.svg'
import classroom from './classroom.svg'

export const CLASSROOM_IMAGE_URL: string = classroom
export const CAMPUS_IMAGE_URL: string = campus
export const ABOUT_IMAGE_URL: string = aboutTeam
